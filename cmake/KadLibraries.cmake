# What each subsystem library links, lowest first. Logic files include no widget header;
# windows live in the same library as the logic they show.
set(KAD_store_DEPS Qt6::Core Qt6::Gui Qt6::Widgets SQLite::SQLite3)
set(KAD_punches_DEPS kad_store kad_widgets Qt6::Core Qt6::Widgets)
set(KAD_terminal_DEPS kad_widgets kad_punches kad_store Qt6::Core Qt6::SerialPort Qt6::Widgets)
set(KAD_widgets_DEPS kad_punches Qt6::Widgets)
set(KAD_staff_DEPS kad_widgets kad_punches kad_store Qt6::Widgets)
set(KAD_review_DEPS kad_widgets kad_punches kad_store Qt6::Widgets)
set(KAD_maintenance_DEPS kad_widgets kad_punches kad_store Qt6::Widgets)
set(KAD_reports_DEPS kad_widgets kad_punches kad_store Qt6::Widgets Qt6::PrintSupport)
set(KAD_app_DEPS kad_terminal kad_review_ui kad_staff kad_maintenance kad_widgets kad_punches kad_store Qt6::Widgets)
foreach(sub store punches terminal widgets staff review maintenance reports app)
  set(KAD_TEST_LIBS_${sub} kad_${sub})
endforeach()
