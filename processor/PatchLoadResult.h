#pragma once

// What applyPatchXml made of a document. The numbers are part of the contract with the editor
// and the render tool (3 is deliberately unused).
enum class PatchLoadResult : int
{
    notAPatch = 0,
    presetApplied = 1,
    wrongProduct = 2,
    presetFromNewerVersion = 4,
    stateRestored = 5
};
