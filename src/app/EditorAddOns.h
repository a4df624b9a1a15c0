// Puts the add-ons whose own classes exist in place of their stand-ins in the registry; called
// once before the component is created.
#pragma once

void registerEditorAddOns();
