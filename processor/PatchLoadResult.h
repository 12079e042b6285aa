#pragma once

// What applyPatchXml made of a document. The numbers are stored values that callers rely on
// (applyPatchXml returns them as plain ints to the editor's preset list and the render tool), so
// none may change; 3 has never meant anything and stays free.
enum class PatchLoadResult : int
{
    notAPatch = 0,
    presetApplied = 1,
    wrongProduct = 2,
    presetFromNewerVersion = 4,
    stateRestored = 5
};
