# cmake -DRESOURCE_DIR=DIR -P resource_identity.cmake: writes DIR/identity, one line naming the
# app's shipped game files, control script and version by their contents: the SHA-256 of a list
# of each file's path and SHA-256, in a fixed order. The control script keys what it keeps
# about the app's files by this line, so that any change to them reads as another app however
# the version and the files' times stand.
if(NOT IS_DIRECTORY "${RESOURCE_DIR}")
    message(FATAL_ERROR "RESOURCE_DIR is no folder: ${RESOURCE_DIR}")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${RESOURCE_DIR}"
     "${RESOURCE_DIR}/game/*" "${RESOURCE_DIR}/script/*")
list(APPEND files version)
list(SORT files)
set(listing "")
foreach(file IN LISTS files)
    file(SHA256 "${RESOURCE_DIR}/${file}" sum)
    string(APPEND listing "${sum} ${file}\n")
endforeach()
string(SHA256 identity "${listing}")
file(WRITE "${RESOURCE_DIR}/identity" "${identity}\n")
