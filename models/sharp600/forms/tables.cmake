# The forms and listings of the further 600 programming tables.
target_sources(models_sharp600_forms PRIVATE
  Sharp600RecordForm.h Sharp600RecordForm.cpp
  Sharp600TableForms.h Sharp600TableForms.cpp
  Sharp600SystemForms.h Sharp600SystemForms.cpp
  Sharp600Listings.h Sharp600Listings.cpp
  Sharp600PluForms.h Sharp600PluForms.cpp
  EcrPrgSharp600KeyboardFm.h EcrPrgSharp600KeyboardFm.cpp
  EcrPrgSharp600GraphicLogoFm.h EcrPrgSharp600GraphicLogoFm.cpp
)
# The PLU grid and the sale-list form stand on the Sharp bases' shared forms.
target_link_libraries(models_sharp600_forms PUBLIC core_framework_sharp_forms)
