#pragma once

#include <memory>
#include <string>
#include <vector>

#include "speech/audio_source.h"

// The microphone through Qt Multimedia (on Linux its PulseAudio or PipeWire sound server),
// recording 16 kHz mono on a thread of its own with its own event loop, so neither the frame
// loop nor the speech thread need Qt's.

// MicrophoneNames()
// The descriptions of the inputs there are, the default first; empty without any (or without
// a sound server).
std::vector<std::string> MicrophoneNames();

// OpenMicrophone()
// The input whose description is `name` (the default input when empty or not connected), or
// nullptr with `error` saying why in a sentence for the user: no input device, no sound server,
// or an input that does not record.
std::unique_ptr<AudioSource> OpenMicrophone(const std::string& name, std::string& error);
