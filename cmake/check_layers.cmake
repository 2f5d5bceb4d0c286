# Fails when an include runs against the layers, read from the folders: nothing under platform/ includes
# the game, nothing under rules/ includes screens/, app/ or platform/ui/ (nor a widget header), nothing
# under screens/ includes app/, the board module includes no screen, and the board server includes nothing
# of the game.
# Run: cmake -DSRC=<src dir> -P check_layers.cmake
set(widget_headers "QtWidgets|QWidget|QLabel|QApplication|QDialog|QMessageBox|QTimer|QPushButton|QComboBox|QCheckBox|QScrollBar|QLineEdit|QTextEdit|QFrame|QGroupBox|QProgressBar|QWebEngine")
set(failures "")

function(check_folder folder forbidden why)
  file(GLOB_RECURSE files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "${forbidden}")
        file(RELATIVE_PATH rel ${SRC} ${file})
        set(failures "${failures}\n  ${rel}: ${line} (${why})")
      endif()
    endforeach()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

check_folder(platform "\"(rules|screens|app|board)/" "platform knows nothing of the game")
check_folder(rules "\"(screens|app|board)/" "rules never include a screen or the program")
check_folder(rules "\"platform/ui/" "rules use the platform without widgets")
check_folder(rules "<(${widget_headers})[>/]" "rules use no widgets or toolkit timers")
check_folder(screens "\"(app|board)/" "screens do not reach into start-up")
check_folder(board "\"(screens|app)/" "the board module links no screen")
check_folder(board_server "\"(rules|screens|app|board|platform/ui)/" "the board server stands on the platform only")

# Every include names its layer: a file of src/ is written from src/.
file(GLOB_RECURSE all_files ${SRC}/*.h ${SRC}/*.cpp)
foreach(file ${all_files})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    if(NOT line MATCHES "\"(platform|rules|screens|app|board|board_server)/")
      file(RELATIVE_PATH rel ${SRC} ${file})
      set(failures "${failures}\n  ${rel}: ${line} (an include is written from src/)")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Layer violations:${failures}")
endif()
message(STATUS "Layers hold")
