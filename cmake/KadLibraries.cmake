# Kad is built in two layers. A logic library (src/<subsystem>/) links Qt Core, SerialPort,
# SQLite, Gui where it paints, and other logic libraries: never Widgets. A window library
# (src/<subsystem>/ui/, src/widgets, src/app) sits on top of them. The test
# architecture_couches fails when a logic library or a tool reaches Widgets, or when two
# libraries depend on each other.

# kad_library(<name> [UI] DEPS <libraries...>)
# Builds every source of the calling folder (main.cpp aside) into the static library kad_<name>.
function(kad_library name)
  cmake_parse_arguments(L "UI" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(kad_${name} STATIC ${sources})
  target_include_directories(kad_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(kad_${name} PUBLIC ${L_DEPS})
  if(L_UI)
    set_property(GLOBAL APPEND PROPERTY KAD_COUCHE_FENETRES kad_${name})
  else()
    set_property(GLOBAL APPEND PROPERTY KAD_COUCHE_LOGIQUE kad_${name})
  endif()
endfunction()

# kad_outil(<target>): an executable that must run without a display (links no Widgets).
function(kad_outil target)
  set_property(GLOBAL APPEND PROPERTY KAD_COUCHE_OUTILS ${target})
endfunction()

# Writes every Kad library and tool with what it links, for the layer check.
function(kad_ecrire_graphe fichier)
  get_property(logique GLOBAL PROPERTY KAD_COUCHE_LOGIQUE)
  get_property(fenetres GLOBAL PROPERTY KAD_COUCHE_FENETRES)
  get_property(outils GLOBAL PROPERTY KAD_COUCHE_OUTILS)
  set(texte "")
  foreach(couche logique fenetres outils)
    foreach(t ${${couche}})
      get_target_property(liens ${t} LINK_LIBRARIES)
      if(NOT liens)
        set(liens "")
      endif()
      string(REPLACE ";" "," liens "${liens}")
      string(APPEND texte "${couche} ${t} ${liens}\n")
    endforeach()
  endforeach()
  file(WRITE ${fichier} "${texte}")
endfunction()
