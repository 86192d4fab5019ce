cmake_minimum_required(VERSION 3.25)
# cmake -DVERIFIER=<VerifierCouches.cmake> -DDOSSIER=<scratch folder> -P EssaiVerifierCouches.cmake
# Feeds the layer check small link graphs: the sound one must pass, every faulty one must fail
# with a message naming the fault.
file(MAKE_DIRECTORY ${DOSSIER})
set(echecs "")

# essayer(<name> <expected: passe|<text the failure must contain>> <graph lines...>)
function(essayer nom attendu)
  set(graphe ${DOSSIER}/${nom}.txt)
  list(JOIN ARGN "\n" texte)
  file(WRITE ${graphe} "${texte}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DGRAPHE=${graphe} -P ${VERIFIER}
                  RESULT_VARIABLE code OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
  if(attendu STREQUAL "passe")
    if(NOT code EQUAL 0)
      set(echecs "${echecs}${nom}: refused a sound graph:\n${sortie}\n" PARENT_SCOPE)
    endif()
  elseif(code EQUAL 0)
    set(echecs "${echecs}${nom}: accepted, expected a failure naming \"${attendu}\"\n" PARENT_SCOPE)
  else()
    string(FIND "${sortie}" "${attendu}" ou)
    if(ou EQUAL -1)
      set(echecs "${echecs}${nom}: failed without naming \"${attendu}\":\n${sortie}\n" PARENT_SCOPE)
    endif()
  endif()
endfunction()

essayer(sain passe
  "logique kad_store Qt6::Core,SQLite::SQLite3"
  "logique kad_punches kad_store"
  "fenetres kad_widgets Qt6::Widgets,kad_store"
  "fenetres kad_punches_ui kad_punches,kad_widgets,$<LINK_ONLY:Qt6::PrintSupport>"
  "outils kad-outil kad_punches,$<LINK_ONLY:Qt6::Gui>")
essayer(logique_widgets "kad_punches (logique) links Qt6::Widgets"
  "logique kad_store Qt6::Core"
  "logique kad_punches kad_store,Qt6::Widgets")
essayer(logique_widgets_indirect "kad_punches (logique) links Qt6::Widgets"
  "logique kad_store Qt6::Core,Qt6::Widgets"
  "logique kad_punches kad_store")
essayer(cycle "cycle:"
  "logique kad_store kad_punches"
  "logique kad_punches kad_store")
essayer(cycle_fenetres "cycle:"
  "fenetres kad_widgets kad_app"
  "fenetres kad_app kad_widgets")
essayer(outil_fenetre "kad-outil (outils) links the window library kad_widgets"
  "logique kad_store Qt6::Core"
  "fenetres kad_widgets Qt6::Widgets,kad_store"
  "outils kad-outil kad_store,kad_widgets")
essayer(expression_generatrice "kad_punches (logique) links Qt6::Widgets"
  "logique kad_punches $<LINK_ONLY:Qt6::Widgets>")
essayer(expression_imbriquee "kad-outil (outils) links the window library kad_widgets"
  "fenetres kad_widgets Qt6::Widgets"
  "outils kad-outil $<$<CONFIG:Debug>:kad_widgets>")
essayer(bibliotheque_en_fichier "Qt6Widgets"
  "logique kad_punches /usr/lib/x86_64-linux-gnu/libQt6Widgets.so.6")
essayer(impression "kad_reports (logique) links Qt6::PrintSupport"
  "logique kad_reports Qt6::Gui,Qt6::PrintSupport")

if(echecs)
  message(FATAL_ERROR "The layer check misjudged:\n${echecs}")
endif()
message(STATUS "Layer check judged every sample graph as expected")
