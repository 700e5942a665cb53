# SPDX-License-Identifier: GPL-3.0-or-later
# The AppStream file from its template (cmake -P):
#   -DTEMPLATE=file.metainfo.xml.in -DOUTPUT=file.metainfo.xml
#   [-DHOMEPAGE=https://.../] [-DHELP=https://.../]
# With a home page: its address, the help's (the home page's own when none is
# given) and the screenshots laid beside it, HOMEPAGE/screenshots/NAME.png, as
# tools/pictures/appstream-shots.sh makes them. Without one: none of these.
cmake_policy(VERSION 3.22)
set(links "")
if(HOMEPAGE)
  if(NOT HOMEPAGE MATCHES "^https://[^ <>&\"]+$")
    message(FATAL_ERROR "MYSLEBOR_HOMEPAGE: an https:// address is needed, not '${HOMEPAGE}'")
  endif()
  if(NOT HOMEPAGE MATCHES "/$")
    string(APPEND HOMEPAGE "/")
  endif()
  if(NOT HELP)
    set(HELP ${HOMEPAGE})
  elseif(NOT HELP MATCHES "^https://[^ <>&\"]+$")
    message(FATAL_ERROR "MYSLEBOR_HELP_URL: an https:// address is needed, not '${HELP}'")
  endif()
  string(APPEND links "  <url type=\"homepage\">${HOMEPAGE}</url>\n  <url type=\"help\">${HELP}</url>\n  <screenshots>\n")
  set(shots
      menu "Главное меню" "The main menu"
      level2 "Логическая задача с таблицей и подсказкой" "A logic grid with a hint"
      level4 "Прозорлин: задачи всех видов под общим временем" "Прозорлин: every kind of question under one countdown"
      training "Тренировка: задачи по силам ребёнку" "Тренировка: puzzles that fit the child"
      editor "Редактор вопросов для учителя" "The teacher's question editor"
      results "Результаты учеников для учителя" "The pupils' results for the teacher")
  set(kind " type=\"default\"")
  while(shots)
    list(POP_FRONT shots name ru en)
    string(APPEND links "    <screenshot${kind}>\n      <caption>${ru}</caption>\n"
                        "      <caption xml:lang=\"en\">${en}</caption>\n"
                        "      <image type=\"source\" width=\"1280\" height=\"720\">${HOMEPAGE}screenshots/${name}.png</image>\n"
                        "    </screenshot>\n")
    set(kind "")
  endwhile()
  string(APPEND links "  </screenshots>\n")
endif()
file(READ ${TEMPLATE} text)
string(REPLACE "@LINKS@\n" "${links}" text "${text}")
file(WRITE ${OUTPUT} "${text}")
