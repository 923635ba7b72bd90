#pragma once
#include <string>
#include <vector>

#include "swf/ActionRecords.h"

// Name of an action code ("Push", "GetUrl"), "Unknown 0x.." for codes without a class.
std::string ActionName(uint8_t Code);
// One line per action: branch targets by marker label, push values with their types.
std::vector<std::string> ListActions(const TSWFActionList& List);
