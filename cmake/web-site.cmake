# How the browser build links, and the site folder it makes: the page, the game's script and wasm,
# its data package (the ad configuration and the font), the web app's manifest and painted icons, and
# the offline worker stamped with the build's id: ready for any static host.
set(BIKERACE_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "where the site is assembled")
set(_lib "${CMAKE_SOURCE_DIR}/src/platform/backend/web/library.js")
# A response file keeps the build tool from reading the library names' '$' as its own.
file(WRITE "${CMAKE_BINARY_DIR}/web-link.rsp"
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall,$bikeraceExports\n")
set_target_properties(bikerace PROPERTIES SUFFIX ".js" LINK_DEPENDS "${_lib}")
target_link_options(bikerace PRIVATE
  "@${CMAKE_BINARY_DIR}/web-link.rsp"
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_FUNCTIONS=_main,_bikerace_web_tilt,_bikerace_web_page_hidden,_bikerace_web_button_at,_bikerace_web_probe,_bikerace_web_layout
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,addRunDependency,removeRunDependency,UTF8ToString
  -lidbfs.js "--js-library=${_lib}"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets/Ad_Ids.json@/assets/Ad_Ids.json"
  "--preload-file=${BIKERACE_WEB_FONT}@/fonts/DejaVuSans-Bold.ttf")

# The home screen's icons, painted by the game's own picture code (run under node): the plain ones
# for the manifest, the full-bleed maskable ones for launchers that cut their own shape and for iOS
# (apple-touch-icon, 180 px).
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/icon ${CMAKE_BINARY_DIR}/tools/icon)
# The machine's own node: the toolchain's emulator line carries flags that newer node refuses, and
# node's own fetch cannot read a file path (the tool's wasm is found beside its script).
find_program(BIKERACE_NODE NAMES nodejs node REQUIRED)
set(_icon_dir "${CMAKE_BINARY_DIR}/web-icons")
set(_icons ${_icon_dir}/192.png ${_icon_dir}/512.png ${_icon_dir}/maskable-180.png ${_icon_dir}/maskable-192.png
           ${_icon_dir}/maskable-512.png)
add_custom_command(OUTPUT ${_icons}
  COMMAND ${BIKERACE_NODE} --no-experimental-fetch $<TARGET_FILE:bikerace-icon> "${_icon_dir}" 192 512
  COMMAND ${BIKERACE_NODE} --no-experimental-fetch $<TARGET_FILE:bikerace-icon> --maskable "${_icon_dir}" 180 192 512
  DEPENDS bikerace-icon COMMENT "Painting the web app's icons")

# The site is laid anew whenever any of its files changes, so that it holds this build's files
# only, and the worker is stamped last with the id of exactly those files.
file(GLOB _page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
     ${CMAKE_SOURCE_DIR}/web/*.css ${CMAKE_SOURCE_DIR}/web/*.png ${CMAKE_SOURCE_DIR}/web/*.webmanifest)
set(_worker_in "${CMAKE_SOURCE_DIR}/web/sw.js.in")
set(_stamp "${CMAKE_SOURCE_DIR}/cmake/web/stamp-worker.cmake")
set(_out "$<TARGET_FILE_DIR:bikerace>")
add_custom_command(OUTPUT "${BIKERACE_WEB_SITE}/sw.js"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${BIKERACE_WEB_SITE}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${BIKERACE_WEB_SITE}/icons"
  COMMAND ${CMAKE_COMMAND} -E copy "${_out}/bikerace.js" "${_out}/bikerace.wasm" "${_out}/bikerace.data" ${_page}
          "${BIKERACE_WEB_SITE}/"
  COMMAND ${CMAKE_COMMAND} -E copy ${_icons} "${BIKERACE_WEB_SITE}/icons/"
  COMMAND ${CMAKE_COMMAND} -DSITE=${BIKERACE_WEB_SITE} -DTEMPLATE=${_worker_in} -P "${_stamp}"
  DEPENDS bikerace "$<TARGET_FILE:bikerace>" ${_page} ${_icons} "${_worker_in}" "${_stamp}"
  COMMENT "web site in ${BIKERACE_WEB_SITE}")
add_custom_target(bikerace-site ALL DEPENDS "${BIKERACE_WEB_SITE}/sw.js")
