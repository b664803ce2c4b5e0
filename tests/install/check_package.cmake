# Builds the Debian package of the build folder BUILD_DIR into OUT and checks that it holds an
# installation of the program and names the packages it needs.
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
    usr/share/examora/help/index.htm
    usr/share/examora/help/help/index.htm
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

execute_process(COMMAND ${DPKG_DEB} -f ${debs} Depends OUTPUT_VARIABLE depends)
foreach(needed libqt6widgets6 libsqlite3-0 qt6-qpa-plugins)
  string(FIND "${depends}" "${needed}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
  endif()
endforeach()
message(STATUS "${debs}: Depends: ${depends}")
