#pragma once
// Puts the function windows behind the Function menu of every window, lists their functions as
// diagram series, and lets them follow the logger windows they read from.

namespace kv::functions {

class FunctionWindow;

void FunktionenVerdrahten();
// The function window the Function menu acts on: the active one, else the one active last, else
// the newest; nullptr when none is open.
FunctionWindow* TargetFunctionWindow();
// Runs a Function menu command (kv::FunktionsBefehl) on that window.
void RunFunctionCommand(int command);
bool FunctionCommandPossible(int command);

} // namespace kv::functions
