#pragma once
// The picture kinds built into the program, registered into a picture formats registry.
class TPictureFormats;
void RegisterBuiltinGraphics(TPictureFormats& formats);
