/*
 * Creates and destroys the shared holder of forms and passes picture colour picks on.
 */
#include "app/TovForms.h"

#include "app/PickColor.h"
#include "app/TovRawDecoders.h"
#include "app/TovUpdate.h"

// Defined here because the unique_ptr members need their complete types to delete them.
TTovForms::TTovForms() = default;
TTovForms::~TTovForms() = default;

bool TTovForms::PickColourFromPicture(TColor& color) const { return FColourFromPicture->PickColourFromPicture(color); }
