# The browser build (emscripten): the libraries tools/web-deps built into BIKERACE_WEB_DEPS stand in
# for the system packages the desktop build finds, under the same target names.
set(BIKERACE_WEB_DEPS "" CACHE PATH "prefix made by tools/web-deps")
if(NOT EXISTS "${BIKERACE_WEB_DEPS}/stamp")
  message(FATAL_ERROR "BIKERACE_WEB_DEPS must name the folder made by tools/web-deps")
endif()
set(_web "${BIKERACE_WEB_DEPS}/prefix")

function(_web_target name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}"
                        INTERFACE_LINK_LIBRARIES "${W_LIBS}" INTERFACE_COMPILE_DEFINITIONS "${W_DEFINES}")
endfunction()

_web_target(nlohmann_json::nlohmann_json INCLUDES ${_web}/include)
_web_target(CLI11::CLI11 INCLUDES ${_web}/include)
_web_target(glm::glm INCLUDES ${_web}/include)
_web_target(BulletCollision LIBS ${_web}/lib/libBulletCollision.a)
_web_target(LinearMath LIBS ${_web}/lib/libLinearMath.a)
set(BULLET_INCLUDE_DIRS ${_web}/include/bullet)
_web_target(PkgConfig::SDL2 INCLUDES ${_web}/include/SDL2 LIBS ${_web}/lib/libSDL2.a)
_web_target(PkgConfig::IMGUI INCLUDES "${_web}/include/imgui" LIBS ${_web}/lib/libimgui.a)
_web_target(stb INCLUDES ${_web}/include/stb LIBS ${_web}/lib/libstb.a)
# WebGL2 is OpenGL ES 3.0: the renderer takes its ES header.
_web_target(OpenGL::GL DEFINES BIKERACE_GLES=1)
set(SDL2_FOUND TRUE)
set(IMGUI_FOUND TRUE)
set(BIKERACE_WEB_FONT "${_web}/share/fonts/DejaVuSans-Bold.ttf")

# Without exceptions every throw (a bad page option, a damaged save read by the JSON parser) would
# end the game instead of being handled where the desktop handles it.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The library's coroutines still live in std::experimental (see Coroutine.h); page calls use EM_ASM's $0.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
