# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build: every target, the tests and
# the application alike, so that a fault found in a test is found in the code the user runs.
if(NOT SIERRA_SANITIZE)
    return()
endif()

add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
