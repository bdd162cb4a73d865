#pragma once
// Binds the loader's rows of the exchange formats (".csv", ".stl", ".obj",
// ".3ds", and later formats) to their readers and finishing steps. Called
// once at start-up (and by tests that read through the loader); calling it
// again binds the same readers again.

void registerExchangeReaders();
