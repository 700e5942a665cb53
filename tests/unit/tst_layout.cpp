// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/layout.h"

#include <QTest>
#include <charconv>

using toolkit::t;

// figures() runs once for each row that figures_data() adds, and checks the whole number t() makes
// of a height and a fraction.
class TstLayout : public QObject {
    Q_OBJECT
private slots:
    void figures_data();
    void figures();
};

void TstLayout::figures_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("fraction"); // decimal text, parsed to long double
    QTest::addColumn<int>("expected");
    // heights where the exact product is whole and 80-bit arithmetic gives one less
    QTest::newRow("600 x 0.78") << 600 << QByteArray("0.78") << 467;
    QTest::newRow("600 x 0.59") << 600 << QByteArray("0.59") << 353;
    QTest::newRow("900 x 0.13") << 900 << QByteArray("0.13") << 116;
    QTest::newRow("900 x 0.26") << 900 << QByteArray("0.26") << 233;
    QTest::newRow("1000 x 0.016") << 1000 << QByteArray("0.016") << 15;
    QTest::newRow("100 x 0.59") << 100 << QByteArray("0.59") << 58;
    QTest::newRow("125 x 0.016") << 125 << QByteArray("0.016") << 1;
    // the 1024 x 768 layout figures
    QTest::newRow("768 x 0.1") << 768 << QByteArray("0.1") << 76;
    QTest::newRow("768 x 0.2") << 768 << QByteArray("0.2") << 153;
    QTest::newRow("768 x 0.3") << 768 << QByteArray("0.3") << 230;
    QTest::newRow("768 x 0.15") << 768 << QByteArray("0.15") << 115;
    QTest::newRow("768 x 0.04") << 768 << QByteArray("0.04") << 30;
    QTest::newRow("768 x 0.78") << 768 << QByteArray("0.78") << 599;
    QTest::newRow("768 x 0.13") << 768 << QByteArray("0.13") << 99;
    // The exact product is whole here too but stays 60, so t() can't simply take one off every
    // whole product.
    QTest::newRow("600 x 0.1") << 600 << QByteArray("0.1") << 60;
    // exact where decimal arithmetic is exact
    QTest::newRow("700 x 0.5") << 700 << QByteArray("0.5") << 350;
    QTest::newRow("0 x 0.78") << 0 << QByteArray("0.78") << 0;
}

void TstLayout::figures()
{
    QFETCH(int, height);
    QFETCH(QByteArray, fraction);
    long double f = 0;
    // Reading the text straight into a long double avoids rounding it to a double first, which
    // could change the products that fall just below a whole number.
    const auto [end, ec] = std::from_chars(fraction.constData(), fraction.constData() + fraction.size(), f);
    // Both checks are needed: "0,78" would parse without an error as 0 and stop at the comma,
    // which only the end pointer shows.
    QVERIFY(ec == std::errc() && end == fraction.constData() + fraction.size());
    QFETCH(int, expected);
    QCOMPARE(t(height, f), long(expected));
}

// No application object is created, so nothing tested here may depend on one.
QTEST_APPLESS_MAIN(TstLayout)
#include "tst_layout.moc"
