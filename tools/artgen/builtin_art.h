// The built-in pictures (:/art/...) drawn by artgen at build time.
#pragma once

namespace vorlund_art {

// Registers the built-in pictures. Linking vorlund_art already registers
// them at start-up; calling this as well is harmless, for programs that
// want the dependency spelled out.
void registerBuiltinArt();

} // namespace vorlund_art
