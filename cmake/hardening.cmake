# The release builds are hardened the way Debian hardens its own packages, so that a buffer
# overrun in a parser becomes a clean abort and the loaded binary gives an attacker no writable
# relocations or fixed addresses. The sanitizer and fuzzing builds stay unhardened: their own
# instrumentation reports the same faults better, and fortified calls would hide some of them.
if(SIERRA_SANITIZE OR SIERRA_FUZZ)
    return()
endif()

include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE sierra_pie_report LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(FATAL_ERROR "The linker cannot make position-independent executables: ${sierra_pie_report}")
endif()
# Every target of ours is built position-independent, its executables linked as PIE.
set_property(TARGET sierra_options PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)

# Fortified calls need the optimiser to know the buffers' sizes, so only the optimised
# configurations get them. Some compilers predefine _FORTIFY_SOURCE at another level, and a
# redefinition would be a warning.
set(sierra_hardened_config "$<CONFIG:Release,RelWithDebInfo>")
target_compile_options(sierra_options INTERFACE
    "$<${sierra_hardened_config}:-U_FORTIFY_SOURCE>"
    "$<${sierra_hardened_config}:-D_FORTIFY_SOURCE=2>"
    "$<${sierra_hardened_config}:-fstack-protector-strong>")
# Read-only relocations are asked of ELF linkers; Apple's linker knows no -z and stops at it.
if(NOT APPLE)
    target_link_options(sierra_options INTERFACE "$<${sierra_hardened_config}:-Wl,-z,relro,-z,now>")
endif()
