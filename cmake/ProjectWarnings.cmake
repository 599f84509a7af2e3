# Warnings-as-errors for the project's own targets only; JUCE and the
# Debian-packaged libraries are compiled or included without them.
function(ov_project_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
