# The page's first face (make_face_subset.py): the part of IPA P Gothic the
# game's texts need, cut at build time by fontTools' pyftsubset from the
# game's sources and message catalogues (po/*.po, whenever there are any).
#   muruka_face_subset(TARGET OUT_DIR TEXTS_FILE)
# makes OUT_DIR/muruka-gothic.ttf, its licence and note, and TEXTS_FILE (the
# texts found, one a line) with the target TARGET.
function(muruka_face_subset target out_dir texts_file)
  # Debian's fontTools is a module of Debian's Python.
  if(NOT MURUKA_FONTTOOLS_PYTHON)
    foreach(candidate /usr/bin/python3 python3)
      find_program(python_found ${candidate} NO_CACHE NO_CMAKE_FIND_ROOT_PATH)
      if(python_found)
        execute_process(COMMAND ${python_found} -c "import fontTools.subset"
          RESULT_VARIABLE no_fonttools OUTPUT_QUIET ERROR_QUIET)
        if(no_fonttools EQUAL 0)
          set(MURUKA_FONTTOOLS_PYTHON ${python_found} CACHE FILEPATH "A Python with fontTools (python3-fonttools)")
          break()
        endif()
      endif()
      unset(python_found)
    endforeach()
  endif()
  if(NOT MURUKA_FONTTOOLS_PYTHON)
    message(FATAL_ERROR "The page's face needs fontTools' pyftsubset: scripts/install-deps web (python3-fonttools)")
  endif()
  set(root ${CMAKE_SOURCE_DIR})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${root}/app/*.cpp ${root}/app/*.h ${root}/game/*.cpp ${root}/game/*.h
    ${root}/screens/*.cpp ${root}/screens/*.h ${root}/editor/*.cpp ${root}/editor/*.h
    ${root}/platform/*.cpp ${root}/platform/*.h)
  file(GLOB catalogues CONFIGURE_DEPENDS ${root}/po/*.po)
  list(SORT sources)
  list(SORT catalogues)
  set(copyright /usr/share/doc/fonts-ipafont-gothic/copyright)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}-texts.list)
  string(REPLACE ";" "\n" listed "${sources};${catalogues}")
  file(WRITE ${list_file}.new "${listed}\n")
  file(COPY_FILE ${list_file}.new ${list_file} ONLY_IF_DIFFERENT)
  set(outputs ${out_dir}/muruka-gothic.ttf ${out_dir}/IPA_Font_License_Agreement_v1.0.txt
    ${out_dir}/README.txt ${texts_file})
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${MURUKA_FONTTOOLS_PYTHON} ${root}/tools/page/make_face_subset.py
      ${IPA_P_GOTHIC_FILE} ${copyright} ${out_dir} ${texts_file} @${list_file}
    DEPENDS ${root}/tools/page/make_face_subset.py ${IPA_P_GOTHIC_FILE} ${list_file} ${sources} ${catalogues}
    COMMENT "Cutting the page's face from IPA P Gothic for the game's texts" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
