# The examples built as web pages, each a page of its own in the build
# folder's examples/: NAME.html with its .js, .wasm and .data, on a shell
# of ours (the canvas, and what the program prints below it). So far the
# sound, music and gamepad ones, which run in a page as they are; display
# modes and fades have no meaning there.
# One line an example: its name, then what its program reads, each file
# as SOURCE@PATH, PATH being where the program looks for it.
set(QUARVEL_EXAMPLE_SHELL ${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html)

function(quarvel_example_page example)
  quarvel_example(${example})
  set_target_properties(${example} PROPERTIES SUFFIX ".html")
  # The shell starts the program itself, at the player's first click or key.
  target_link_options(${example} PRIVATE "SHELL:--shell-file ${QUARVEL_EXAMPLE_SHELL}"
    -sEXPORTED_RUNTIME_METHODS=callMain)
  set(sources "")
  foreach(file ${ARGN})
    target_link_options(${example} PRIVATE "SHELL:--preload-file ${file}")
    string(REGEX REPLACE "@.*" "" source "${file}")
    list(APPEND sources ${source})
  endforeach()
  set_property(TARGET ${example} APPEND PROPERTY LINK_DEPENDS ${QUARVEL_EXAMPLE_SHELL} ${sources})
endfunction()

quarvel_example_page(sound_sample ${PROJECT_SOURCE_DIR}/data/gameover.ogg@/data/gameover.ogg)
quarvel_example_page(module_music ${QUARVEL_MODULE_DIR}/tune.xm@/modules/tune.xm)
quarvel_example_page(stream_music ${QUARVEL_MUSIC_FILE}@/music/quarvel_theme.ogg)
quarvel_example_page(gamepads)
