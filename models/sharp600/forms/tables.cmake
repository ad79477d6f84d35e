# The forms of the further 600 programming tables.
target_sources(models_sharp600_forms PRIVATE
  Sharp600RecordForm.h Sharp600RecordForm.cpp
  Sharp600TableForms.h Sharp600TableForms.cpp
  Sharp600SystemForms.h Sharp600SystemForms.cpp
  Sharp600Listings.h Sharp600Listings.cpp
)
