# Builds the Debian package of the build folder BUILD_DIR into OUT and checks that it holds an
# installation of the program with its documentation, names the packages it needs, and draws no
# error and no warning from lintian.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()
file(GLOB debs ${OUT}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${OUT}, found: ${debs}")
endif()

execute_process(COMMAND ${DPKG_DEB} -c ${debs} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed")
endif()
set(missing "")
foreach(path
    usr/bin/examora
    usr/share/examora/data.mdb
    usr/share/doc/examora/copyright
    usr/share/doc/examora/changelog.gz
    usr/share/doc/examora/help/index.htm
    usr/share/doc/examora/help/help/index.htm
    usr/share/man/man1/examora.1.gz
    usr/share/applications/org.examora.Examora.desktop
    usr/share/metainfo/org.examora.Examora.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/org.examora.Examora.svg
    usr/share/icons/hicolor/16x16/apps/org.examora.Examora.png
    usr/share/icons/hicolor/256x256/apps/org.examora.Examora.png)
  string(FIND "${listing}" " ./${path}\n" at)
  if(at EQUAL -1)
    list(APPEND missing ${path})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "the package lacks ${missing}; it holds:\n${listing}")
endif()
# Documentation lives under usr/share/doc only; share/examora holds the fresh data file.
if(listing MATCHES " \\./usr/share/examora/[^\n]*/")
  message(FATAL_ERROR "the package has folders in usr/share/examora:\n${listing}")
endif()

execute_process(COMMAND ${DPKG_DEB} -f ${debs} Depends OUTPUT_VARIABLE depends)
foreach(needed libqt6widgets6 libsqlite3-0 qt6-qpa-plugins)
  string(FIND "${depends}" "${needed}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
  endif()
endforeach()
message(STATUS "${debs}: Depends: ${depends}")

# lintian as it is meant to be run: as a plain user (as root it warns that it should not be), on
# a copy of the package in a folder that user can read. Any error or warning fails the test, and
# so does a machine without lintian (scripts/setup.sh installs it).
find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message(FATAL_ERROR "lintian is not installed; scripts/setup.sh installs it")
endif()
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE scratch OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD ${scratch} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
get_filename_component(name ${debs} NAME)
file(COPY ${debs} DESTINATION ${scratch}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(as_user "")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  set(as_user setpriv --reuid=nobody --regid=nogroup --clear-groups)
endif()
execute_process(COMMAND ${as_user} env HOME=${scratch} TMPDIR=${scratch} ${LINTIAN}
                        --fail-on error,warning --tag-display-limit 0 ${scratch}/${name}
                WORKING_DIRECTORY ${scratch}
                RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
file(REMOVE_RECURSE ${scratch})
if(NOT rc EQUAL 0 OR NOT said STREQUAL "")
  message(FATAL_ERROR "lintian (exit code ${rc}) on ${name}:\n${said}")
endif()
message(STATUS "lintian: no error, no warning")
