cmake_minimum_required(VERSION 3.25)
# Keeps, of the one-line link pages Doxygen writes for every documented name (MAN_LINKS), only
# those of exported functions and variables, so that `man 3 vector_push_back` works while no
# page is installed under a generic member name (key.3, data.3, new.3) that could clash with
# another package's pages. Run with -DMAN_DIR=<man3 directory> -DSYMBOL_DIR=<src/symbols>.
file(GLOB symbol_lists ${SYMBOL_DIR}/*.sym)
set(exported "")
foreach(list_file IN LISTS symbol_lists)
  file(STRINGS ${list_file} lines REGEX "^[A-Za-z_][A-Za-z0-9_]*( 1\\.[0-9]+)?$")
  list(TRANSFORM lines REPLACE " .*$" "")
  list(APPEND exported ${lines})
endforeach()
file(GLOB pages ${MAN_DIR}/*.3)
foreach(page IN LISTS pages)
  file(SIZE ${page} bytes)
  if(bytes GREATER 200)
    continue()  # a real page, not a link
  endif()
  file(READ ${page} text)
  if(NOT text MATCHES "^\\.so ")
    continue()
  endif()
  get_filename_component(name ${page} NAME_WE)
  if(NOT name IN_LIST exported)
    file(REMOVE ${page})
  endif()
endforeach()
