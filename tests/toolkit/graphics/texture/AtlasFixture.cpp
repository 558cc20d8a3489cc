/*
 * Registers two sprites' UV rectangles; a test compares this text byte for byte.
 */
#include "toolkit/graphics/texture/SpriteData.h"
RQ_ATLAS_DESCRIPTOR(AtlasFixture)
{
	descriptor.Add<SpriteData>("A", 0.0f, 0.0f, 0.5f, 0.5f);
	descriptor.Add<SpriteData>("tree_01", 0.5f, 0.0f, 0.5f, 0.25f);
}
