# JUCE 7 from Debian's juce-modules-source, compiled once into one static
# library that the plug-in, the tests and the tools share. The modules'
# compile definitions and include paths are forwarded to whoever links it.
find_package(JUCE CONFIG REQUIRED)
# Debian's JUCE decodes images and streams with the system's libraries
# instead of the copies JUCE bundles.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)

add_library(ov_juce STATIC)
set_target_properties(ov_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(ov_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_audio_basics
        juce::juce_audio_processors
    PUBLIC
        juce::juce_recommended_config_flags
        PNG::PNG
        JPEG::JPEG
        ZLIB::ZLIB)
target_compile_definitions(ov_juce
    PUBLIC
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_USE_CURL=0
        JUCE_WEB_BROWSER=0
        JUCE_STANDALONE_APPLICATION=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_PLUGINHOST_VST3=0
        JUCE_PLUGINHOST_LADSPA=0
        JUCE_PLUGINHOST_LV2=0
    INTERFACE
        $<TARGET_PROPERTY:ov_juce,COMPILE_DEFINITIONS>)
target_include_directories(ov_juce SYSTEM
    INTERFACE
        $<TARGET_PROPERTY:ov_juce,INCLUDE_DIRECTORIES>)
