/*
 * Builds the size list and maps each index to its long name: 0 gives ENORMOUS, 4 gives MINI.
 */
#include "ui/kit/GuiSizeTable.h"

namespace Zemvia
{
GuiSizeTable::GuiSizeTable()
{
    sizeNames.add({"ENORMOUS", "XL"});
    sizeNames.add({"LARGE", "L"});
    sizeNames.add({"MEDIUM", "M"});
    sizeNames.add({"SMALL", "S"});
    sizeNames.add({"MINI", "XS"});

    for (int i = 0; i < sizeNames.size(); ++i)
        sizeNameByIndex.emplace(i, sizeNames.getReference(i)[0]);
}
} // namespace Zemvia
