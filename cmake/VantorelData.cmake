# The runtime data tree in build/data/: hand-written files copied from data/, the rest made by
# the tools under tools/. One command per recipe (a stamp stands for its outputs) or per copied
# file, each depending on its source and its tool, so a build only redoes what changed.
set(VANTOREL_DATA_OUT ${PROJECT_BINARY_DIR}/data)
set(data_src ${PROJECT_SOURCE_DIR}/data)
set(data_stamps ${PROJECT_BINARY_DIR}/data_stamps)
file(MAKE_DIRECTORY ${VANTOREL_DATA_OUT} ${data_stamps})
set(data_outputs)

# Hand-written files: everything below data/ except the tools' sources.
file(GLOB_RECURSE data_copied CONFIGURE_DEPENDS RELATIVE ${data_src} ${data_src}/*)
# A ".keep" file holds a folder that has no files of its own yet; nothing loads it.
list(FILTER data_copied EXCLUDE REGEX "^(art|sounds/recipes|voices|music)/|\\.md$")
foreach(rel IN LISTS data_copied)
  add_custom_command(OUTPUT ${VANTOREL_DATA_OUT}/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy ${data_src}/${rel} ${VANTOREL_DATA_OUT}/${rel}
    DEPENDS ${data_src}/${rel} VERBATIM)
  list(APPEND data_outputs ${VANTOREL_DATA_OUT}/${rel})
endforeach()

# TrueType fonts the manifest names, copied from Debian's packages.
set(data_fonts "arial.ttf=/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf")
foreach(pair IN LISTS data_fonts)
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 name)
  list(GET pair 1 file)
  add_custom_command(OUTPUT ${VANTOREL_DATA_OUT}/fonts/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${VANTOREL_DATA_OUT}/fonts/${name}
    DEPENDS ${file} VERBATIM)
  list(APPEND data_outputs ${VANTOREL_DATA_OUT}/fonts/${name})
endforeach()

# vantorel_data_recipe(<stamp name> <source> <tool> <tool arguments...>): runs the tool once per
# change of the source or the tool; the tool writes the stamp last, after all its outputs.
function(vantorel_data_recipe name source tool)
  set(stamp ${data_stamps}/${name}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${tool} ${ARGN} ${stamp}
    DEPENDS ${source} ${tool} ${VANTOREL_DATA_EXTRA_DEPENDS}
    COMMENT "Making data from ${name}" VERBATIM)
  set(data_outputs ${data_outputs} ${stamp} PARENT_SCOPE)
endfunction()

# Pictures: one recipe a file in data/art/ (fonts.txt is the font baker's).
file(GLOB picture_recipes CONFIGURE_DEPENDS ${data_src}/art/*.txt)
list(FILTER picture_recipes EXCLUDE REGEX "/fonts\\.txt$")
foreach(recipe IN LISTS picture_recipes)
  get_filename_component(stem ${recipe} NAME_WE)
  vantorel_data_recipe(art_${stem} ${recipe} vantorel_picture ${recipe} ${VANTOREL_DATA_OUT})
endforeach()

# The clients' sheets: every look's animations below client_<n>_e/.
vantorel_data_recipe(art_clients ${data_src}/art/clients/looks.txt vantorel_clients
  ${data_src}/art/clients/looks.txt ${VANTOREL_DATA_OUT})
# The staff looks and the walking passers-by, drawn by the same tool.
foreach(figures staff passers)
  vantorel_data_recipe(art_${figures} ${data_src}/art/${figures}/looks.txt vantorel_clients
    ${data_src}/art/${figures}/looks.txt ${VANTOREL_DATA_OUT})
endforeach()

# Baked fonts: their character list is the default properties' IDS_STR_LIST.
set(VANTOREL_DATA_EXTRA_DEPENDS ${data_src}/properties/default.xml)
vantorel_data_recipe(fonts ${data_src}/art/fonts.txt vantorel_fontbake ${data_src}/art/fonts.txt
  ${data_src}/properties/default.xml ${VANTOREL_DATA_OUT})
set(VANTOREL_DATA_EXTRA_DEPENDS)

# Sound effects and spoken lines.
file(GLOB effect_recipes CONFIGURE_DEPENDS ${data_src}/sounds/recipes/*.txt)
foreach(recipe IN LISTS effect_recipes)
  get_filename_component(stem ${recipe} NAME_WE)
  vantorel_data_recipe(sfx_${stem} ${recipe} vantorel_sound synth ${recipe} ${VANTOREL_DATA_OUT})
endforeach()
file(GLOB voice_lines CONFIGURE_DEPENDS ${data_src}/voices/*.txt)
foreach(lines IN LISTS voice_lines)
  get_filename_component(stem ${lines} NAME_WE)
  vantorel_data_recipe(voice_${stem} ${lines} vantorel_sound voices ${lines} ${VANTOREL_DATA_OUT})
endforeach()

# Music: one score a track. Scores that the manifest plays as streams also get an Ogg file;
# the test score proves that step.
set(VANTOREL_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2)
set(VANTOREL_OGG_SCORES "")
file(GLOB scores CONFIGURE_DEPENDS ${data_src}/music/*.txt)
foreach(score IN LISTS scores)
  get_filename_component(stem ${score} NAME_WE)
  set(out ${VANTOREL_DATA_OUT}/music/${stem}.mp3)
  set(extra)
  set(extra_out)
  if(stem IN_LIST VANTOREL_OGG_SCORES)
    set(extra --ogg ${VANTOREL_DATA_OUT}/music/${stem}.ogg)
    set(extra_out ${VANTOREL_DATA_OUT}/music/${stem}.ogg)
  endif()
  add_custom_command(OUTPUT ${out} ${extra_out}
    COMMAND vantorel_music ${score} ${VANTOREL_SOUNDFONT} ${out} ${extra}
    DEPENDS ${score} vantorel_music ${VANTOREL_SOUNDFONT}
    COMMENT "Making music from ${stem}" VERBATIM)
  list(APPEND data_outputs ${out} ${extra_out})
endforeach()

add_custom_target(data ALL DEPENDS ${data_outputs})

# Review pictures of the start-up screens in build/review/, remade when the tree changes.
set(review_stamp ${data_stamps}/review.stamp)
add_custom_command(OUTPUT ${review_stamp}
  COMMAND vantorel_review ${PROJECT_BINARY_DIR}/bin ${PROJECT_BINARY_DIR}/review ${review_stamp}
  DEPENDS vantorel_review ${data_outputs}
  COMMENT "Composing the review pictures" VERBATIM)
add_custom_target(review ALL DEPENDS ${review_stamp})

# Contact sheets of the comics in build/review/comics/.
set(comics_review_stamp ${data_stamps}/comics_review.stamp)
add_custom_command(OUTPUT ${comics_review_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/review/comics
  COMMAND ${CMAKE_COMMAND} -E env LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp
    $<TARGET_FILE:vantorel_comics_review> ${PROJECT_BINARY_DIR}/bin
    ${PROJECT_BINARY_DIR}/review/comics ${comics_review_stamp}
  DEPENDS vantorel_comics_review ${data_outputs}
  COMMENT "Composing the comics contact sheets" VERBATIM)
add_custom_target(comics_review ALL DEPENDS ${comics_review_stamp})
