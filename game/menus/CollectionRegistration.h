#pragma once
// The collection's and the snowflake code's component types, by the names the content uses.
namespace game {

void RegisterCollectionTypes();

}  // namespace game
