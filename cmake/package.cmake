# A Debian package of the installed program: `cpack` in the build folder writes it. Its
# maintainer and homepage are the project's (EXAMORA_MAINTAINER and the project's HOMEPAGE_URL
# in the top CMakeLists.txt); its copyright file, changelog and manual page come from
# packaging/.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME examora)
set(CPACK_PACKAGE_VENDOR Examora)
set(CPACK_PACKAGE_CONTACT "${EXAMORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${EXAMORA_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "quiz authoring for teachers: printed tests, practice quizzes and server exams")
# The long description as Debian shows it: lines of at most 80 characters, paragraphs apart.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Examora keeps a bank of True/False, Multiple Choice and Multiple Answer"
  "questions in categories and turns it into a printed test with its answer key,"
  "a self-grading practice quiz page, or a server exam page that records"
  "students' results."
  ""
  "Questions move in and out as Moodle XML, GIFT, CSV and QTI 2.1 packages, from"
  "the main window or with the examora import and export commands, and every"
  "text box checks spelling as the teacher types.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The libraries the program links come from dpkg-shlibdeps; Qt's platform plugins are loaded
# at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# Opening the help pages and generated pages in the browser goes through xdg-open; the text
# boxes check spelling with the dictionary of the user's language, else American English (any
# hunspell-* dictionary package serves); the printed test's Times New Roman is Liberation Serif
# where the Microsoft font is not installed; the paper exams set every script in the Noto
# serif faces, Arabic in KACST's Naskh; scanned answer sheets in TIFF files are read through
# Qt's image format plugins.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-utils, hunspell-en-us | hunspell-dictionary, fonts-liberation, fonts-noto-core, fonts-noto-cjk, fonts-kacst, qt6-image-formats-plugins")
include(CPack)
