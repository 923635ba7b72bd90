#pragma once
// The carried sounds: the control tick and click, the movie's button sound and
// a few short pieces of music, synthesised so that every run gives the same
// samples.
#include <string>
#include <vector>

struct TSynthSound {
    std::string Name;            // file name without extension
    int Rate = 22050;            // samples per second, mono
    std::vector<float> Samples;  // -1..1
};

TSynthSound SynthTick();
TSynthSound SynthClick();
TSynthSound SynthChime();  // the movie's button sound
std::vector<TSynthSound> SynthMusic();

// 16-bit mono PCM WAVE file; false when it cannot be written.
bool WriteWave(const std::string& path, const TSynthSound& sound);
