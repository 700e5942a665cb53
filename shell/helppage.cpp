#include "helppage.h"
#include "screen/picture.h"

#include "toolkit/richview.h"
#include "toolkit/services.h"

HelpPage::HelpPage(const QString &name, const QString &document, const QString &disabledItem, QWidget *parent)
    : Screen(name, disabledItem, parent, true), m_document(document)
{
    QPalette pal = palette();
    look::setMaroon(pal, {QPalette::WindowText, QPalette::Text});
    pal.setColor(QPalette::Base, look::infoBk());
    setPalette(pal);
    setBackground(&builtinPicture);
}

void HelpPage::createControls()
{
    RichEdit1 = look::named(new toolkit::RichView(client()), QStringLiteral("RichEdit1"),
                            QStringLiteral("Текст справки"));
    RichEdit1->setFrameStyle(QFrame::Box | QFrame::Plain);
    RichEdit1->setLineWidth(1);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void HelpPage::placeControls()
{
    readScreenSize();
    const long m = t(0.1L);
    RichEdit1->setGeometry(m, m, screenWidth - 2 * m, screenHeight - 2 * m);
}

void HelpPage::FormActivate()
{
    RichEdit1->loadFromFile(toolkit::programFile(QStringLiteral("help/") + m_document));
    placeControls();
}
