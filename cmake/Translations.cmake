# The programs' translations: one catalogue per program, its .ts sources
# kept in the program's translations/ folder, its .qm files built into
# share/<catalogue>/translations of the build tree (where the programs find
# them beside their own folder, as installed) and installed with the
# program's package.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

# The languages translated; a new one is a new entry here and its .ts files
# (the update_translations target writes them).
set(VARN_LANGUAGES de)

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

# varn_add_translations(<catalogue> COMPONENT <component> FOLDERS <source folders...>
#                       [GENERATED <generated sources...>])
# The sources are the .cpp and .h files of the folders named (not below
# them) and the generated ones.
function(varn_add_translations catalogue)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "COMPONENT" "FOLDERS;GENERATED")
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
  set(qm_folder ${PROJECT_BINARY_DIR}/share/${catalogue}/translations)
  foreach(language IN LISTS VARN_LANGUAGES)
    set(ts ${CMAKE_CURRENT_SOURCE_DIR}/translations/${catalogue}_${language}.ts)
    set(qm ${qm_folder}/${catalogue}_${language}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${qm_folder}
      COMMAND Qt6::lrelease -silent ${ts} -qm ${qm}
      DEPENDS ${ts}
      COMMENT "Building the ${language} translation of ${catalogue}")
    list(APPEND ts_files ${ts})
    list(APPEND qm_files ${qm})
  endforeach()
  add_custom_target(${catalogue}_translations ALL DEPENDS ${qm_files} ${arg_GENERATED})
  install(FILES ${qm_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/${catalogue}/translations
          COMPONENT ${arg_COMPONENT})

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
