# Fails when `target` reaches, through any chain of its link libraries, a Qt module matching
# `forbidden`; `rule` says what the target may link.
function(examora_check_links target forbidden rule)
  examora_check_links_matching(${target} "^Qt6::(${forbidden})$" "${rule}")
endfunction()

# The same for any library whose name matches the regular expression `pattern`.
function(examora_check_links_matching target pattern rule)
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current MATCHES "${pattern}")
      message(FATAL_ERROR "${target} must link ${rule}, but it reaches ${current}")
    endif()
    if(TARGET ${current})
      get_target_property(type ${current} TYPE)
      get_target_property(libs ${current} INTERFACE_LINK_LIBRARIES)
      if(libs)
        list(APPEND pending ${libs})
      endif()
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(libs ${current} LINK_LIBRARIES)
        if(libs)
          list(APPEND pending ${libs})
        endif()
      endif()
    endif()
  endwhile()
endfunction()

# Fails when a source of `target` includes a header of a Qt module matching `forbidden`, by
# its module path (<QtWidgets/QWidget>) or by a class name of that module (<QWidget>).
function(examora_check_includes target forbidden classes)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    file(STRINGS "${dir}/${source}" hits REGEX "#include <Qt(${forbidden})/")
    if(classes)
      file(STRINGS "${dir}/${source}" named REGEX "#include <(${classes})>")
      list(APPEND hits ${named})
    endif()
    if(hits)
      message(FATAL_ERROR "${source} of ${target} includes a header it may not: ${hits}")
    endif()
  endforeach()
endfunction()

# The core library (store, selection, the writers of files and pages) must stay free of widgets:
# it may link Qt Core, SQLite and the service interfaces, and nothing that brings Qt Gui.
function(examora_check_core_links target)
  examora_check_links(${target} "Gui|Widgets|PrintSupport|OpenGL|OpenGLWidgets|Svg|SvgWidgets"
                      "Qt Core only")
endfunction()

# The core reads no images either: OpenCV and libzbar are the reading of scanned sheets' alone
# (src/scan), which the windows and the command line call through its values.
function(examora_check_core_image_links target)
  examora_check_links_matching(${target} "^(opencv_.*|PkgConfig::ZBAR)$"
                               "no image library (OpenCV and libzbar are src/scan's)")
endfunction()

# No source of the core names a header of a widget or GUI module, nor OpenCV's or libzbar's.
function(examora_check_core_includes target)
  examora_check_includes(${target} "Gui|Widgets|PrintSupport" "opencv2/.*|zbar\\.h")
endfunction()

# The libraries that draw or read pages (paper exams, and the reading of sheets) sit between the
# core and the widgets: they may link Qt Gui, and never Qt Widgets or what builds on it.
set(EXAMORA_WIDGET_MODULES "Widgets|PrintSupport|OpenGLWidgets|SvgWidgets")
function(examora_check_drawing_links target)
  examora_check_links(${target} "${EXAMORA_WIDGET_MODULES}" "Qt Gui at most (no widgets)")
endfunction()

function(examora_check_drawing_includes target)
  examora_check_includes(${target} "${EXAMORA_WIDGET_MODULES}"
                         "QWidget|QApplication|QDialog|QMessageBox|QPrinter|QPrinterInfo")
endfunction()
