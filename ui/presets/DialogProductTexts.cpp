#include "product/ProductInformation.h"
#include "ui/kit/Dialogs.h"

namespace Zemvia::Dialogs
{
// The product the kit's fixed messages name: the plug-in's name and the maker's download page.
const ProductTexts& productTexts()
{
    static const ProductTexts texts{JucePlugin_Name, makerWebsiteUrl + "downloads/"};
    return texts;
}
} // namespace Zemvia::Dialogs
