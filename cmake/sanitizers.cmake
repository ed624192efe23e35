# AddressSanitizer and UndefinedBehaviorSanitizer on every target of ours, the tests and the
# application alike, so that a fault found in a test is found in the code the user runs.
if(NOT SIERRA_SANITIZE)
    return()
endif()

target_compile_options(sierra_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(sierra_options INTERFACE -fsanitize=address,undefined)
