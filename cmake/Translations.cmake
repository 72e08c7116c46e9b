# The programs' translations. Each program has a catalogue of its own
# (.ts sources in its translations/ folder); the texts of the code every
# program shares (platform/, channelnames/) are in one more catalogue,
# varn16-platform (platform/translations/), whose .qm files each program's
# package carries beside its own. The .qm files are built into
# share/<program>/translations of the build tree, where the programs find
# them beside their own folder, as installed.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

# The languages translated; a new one is a new entry here and its .ts files
# (the update_translations target writes them).
set(VARN_LANGUAGES de)
set(VARN_SHARED_CATALOGUE varn16-platform)

# The layout-data properties that hold visible texts: the layout reader
# translates them, and varn_form_texts() hands them to lupdate.
set(VARN_FORM_TEXT_PROPERTIES Caption Title Lines Hint SimpleText Items Text CallHow)

add_custom_target(update_translations)

# varn_form_texts(<output> <layout files...>): writes the texts of the
# layout files as QT_TRANSLATE_NOOP entries, for lupdate only (lupdate does
# not read JSON); each text has one source, the layout data.
function(varn_form_texts output)
  list(JOIN VARN_FORM_TEXT_PROPERTIES "," properties)
  add_custom_command(OUTPUT ${output}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/form_texts.py ${properties} ${output} ${ARGN}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/form_texts.py ${ARGN}
    COMMENT "Listing the texts of the layout data for translation")
endfunction()

# The .qm file of a catalogue in a language, as built.
function(varn_qm_file catalogue language out)
  set(${out} ${PROJECT_BINARY_DIR}/translations/${catalogue}_${language}.qm PARENT_SCOPE)
endfunction()

# varn_add_catalogue(<catalogue> FOLDERS <source folders...> [GENERATED <sources...>])
# The catalogue's .ts files (translations/ of the current source folder),
# their .qm files, the target that updates the .ts files from the sources
# (the .cpp and .h files of the folders named, not below them, and the
# generated ones) and the test that they are complete.
function(varn_add_catalogue catalogue)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;GENERATED")
  set(sources)
  foreach(folder IN LISTS arg_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND sources ${found})
  endforeach()
  list(APPEND sources ${arg_GENERATED})
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${catalogue}-translated-sources.txt)
  list(JOIN sources "\n" lines)
  file(GENERATE OUTPUT ${list_file} CONTENT "${lines}\n")

  set(ts_files)
  set(qm_files)
  foreach(language IN LISTS VARN_LANGUAGES)
    set(ts ${CMAKE_CURRENT_SOURCE_DIR}/translations/${catalogue}_${language}.ts)
    varn_qm_file(${catalogue} ${language} qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/translations
      COMMAND Qt6::lrelease -silent ${ts} -qm ${qm}
      DEPENDS ${ts}
      COMMENT "Building the ${language} translation of ${catalogue}")
    list(APPEND ts_files ${ts})
    list(APPEND qm_files ${qm})
  endforeach()
  add_custom_target(${catalogue}_catalogue DEPENDS ${qm_files} ${arg_GENERATED})

  # Writes new texts into the .ts files (and drops the ones gone); the
  # translator then fills them in, with Linguist or an editor.
  add_custom_target(${catalogue}_update_translations
    COMMAND Qt6::lupdate -silent -locations none -no-obsolete @${list_file} -ts ${ts_files}
    DEPENDS ${arg_GENERATED}
    COMMENT "Updating the translation sources of ${catalogue}")
  add_dependencies(update_translations ${catalogue}_update_translations)

  if(BUILD_TESTING)
    add_test(NAME translations_${catalogue}
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check_translations.py
                     $<TARGET_FILE:Qt6::lupdate> ${list_file} ${ts_files})
  endif()
endfunction()

# varn_add_translations(<program> COMPONENT <component> FOLDERS <source folders...>
#                       [GENERATED <generated sources...>])
# The program's catalogue, made from the sources named, and the shared one,
# in the program's translations folder and its package.
function(varn_add_translations program)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "COMPONENT" "FOLDERS;GENERATED")
  varn_add_catalogue(${program} FOLDERS ${arg_FOLDERS} GENERATED ${arg_GENERATED})
  set(folder ${PROJECT_BINARY_DIR}/share/${program}/translations)
  set(copies)
  foreach(catalogue IN ITEMS ${program} ${VARN_SHARED_CATALOGUE})
    foreach(language IN LISTS VARN_LANGUAGES)
      varn_qm_file(${catalogue} ${language} qm)
      get_filename_component(name ${qm} NAME)
      add_custom_command(OUTPUT ${folder}/${name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -E copy ${qm} ${folder}/${name}
        DEPENDS ${qm} ${catalogue}_catalogue)
      list(APPEND copies ${folder}/${name})
    endforeach()
  endforeach()
  add_custom_target(${program}_translations ALL DEPENDS ${copies})
  install(FILES ${copies} DESTINATION ${CMAKE_INSTALL_DATADIR}/${program}/translations COMPONENT ${arg_COMPONENT})
endfunction()
