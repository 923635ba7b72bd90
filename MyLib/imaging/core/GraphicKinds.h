#pragma once
// The picture kinds built into the program.
#include <memory>
#include <string>

class TGraphic;
class TPictureFormats;

// Registers every built-in kind by extension.
void RegisterBuiltinGraphics(TPictureFormats& formats);
// A new graphic of the built-in kind for a lower-case extension with its dot; nil when none.
std::unique_ptr<TGraphic> CreateBuiltinGraphic(const std::string& ext);
