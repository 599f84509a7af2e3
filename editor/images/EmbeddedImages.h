#pragma once

// The six PNG files the editor draws, compiled in whole by the build
// (cmake/EmbedFiles.cmake): each array holds one file, each Size its exact
// length in bytes. The components hand both to juce::ImageCache.

extern const unsigned char backgroundImage[];
extern const int backgroundImageSize;

extern const unsigned char listenerStripImage[];
extern const int listenerStripImageSize;

extern const unsigned char infoOverlayImage[];
extern const int infoOverlayImageSize;

extern const unsigned char inputSwitchImage[];
extern const int inputSwitchImageSize;

extern const unsigned char stereoSwitchImage[];
extern const int stereoSwitchImageSize;

extern const unsigned char powerSwitchImage[];
extern const int powerSwitchImageSize;
