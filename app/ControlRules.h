#pragma once
// Adds the program's own control classes to the form-wide walks (language, face name, active look,
// skin); runs once, before the first form is made.
void JoinProgramControlRules();
