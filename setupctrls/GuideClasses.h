#pragma once

// Makes the board guide controls known to the form reader.
namespace GuideClasses {
void registerAll();
}
