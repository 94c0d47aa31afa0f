# Writes SITE/sw.js from TEMPLATE with the list of the site's files, each with its SHA-256, and the
# build's id (a hash of that list and of the worker's own code). The worker caches exactly these
# files and takes none that differs, so a phone never plays a mix of two builds.
#   cmake -DSITE=folder -DTEMPLATE=web/sw.js.in -P stamp-worker.cmake
if(NOT IS_DIRECTORY "${SITE}" OR NOT EXISTS "${TEMPLATE}")
  message(FATAL_ERROR "stamp-worker: needs -DSITE=<site folder> and -DTEMPLATE=<sw.js.in>")
endif()
file(GLOB_RECURSE _files RELATIVE "${SITE}" LIST_DIRECTORIES false "${SITE}/*")
list(SORT _files)
set(_list "")
set(_lines "")
foreach(f ${_files})
  # The worker itself is not cached by the worker; dotfiles are never served.
  if(f STREQUAL "sw.js" OR f MATCHES "(^|/)\\.")
    continue()
  endif()
  file(SHA256 "${SITE}/${f}" _sha)
  string(APPEND _lines "${f} ${_sha}\n")
  string(APPEND _list "  [\"${f}\", \"${_sha}\"],\n")
endforeach()
file(READ "${TEMPLATE}" _code)
string(SHA256 _id "${_lines}${_code}")
string(SUBSTRING "${_id}" 0 16 _id)
string(REPLACE "@BUILD@" "${_id}" _code "${_code}")
string(REPLACE "@FILES@" "[\n${_list}]" _code "${_code}")
file(WRITE "${SITE}/sw.js.part" "${_code}")
file(RENAME "${SITE}/sw.js.part" "${SITE}/sw.js")
message(STATUS "offline worker for build ${_id}")
