# The dialog designer's clipboard: the form text of cut and copied controls, read back and pasted.
kolvex_add_fuzz_target(form_text SOURCES form_text/form_text_fuzz.cpp LIBRARIES kolvex_designer_model)
