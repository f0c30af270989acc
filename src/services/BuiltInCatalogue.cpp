/*
 * Embeds a shop catalogue in the program as one JSON text and hands it out as a view. Once
 * AccountManager holds such a catalogue, an entry's type steers the purchase: "consumable" credits
 * the content and takes the price in gems, "immediate" takes only the price, while "exchange" and
 * "heavy" go to the host. Ids matter as well: getRetryCost() looks up 22 + min(n, 6), so the
 * fourth continue reads entry 26, listed at 40.0, and the ninth reads entry 28, listed at 80.0.
 * Renumbering entries 23 to 28 would change what continues cost.
 */
#include "services/BuiltInCatalogue.h"

namespace zavro {

namespace {

// One entry per line here; the text itself has no line breaks.
constexpr char kCatalogue[] =
    R"({"shop":[{"id":4,"name":"高能炮弹","price":10.0,"description":"这里有3个高能炮弹","tag":"short","type":"consumable",)"
    R"("content":[{"objectId":"10003","count":3}]},)"
    R"({"id":5,"name":"高能炮弹包","price":15.0,"description":"这里有5个高能炮弹","tag":"tall","type":"consumable",)"
    R"("content":[{"objectId":"10003","count":5}]},)"
    R"({"id":6,"name":"高能炮弹箱","price":25.0,"description":"这里有10个高能炮弹","tag":"grande","type":"consumable",)"
    R"("content":[{"objectId":"10003","count":10}]},)"
    R"({"id":10,"name":"机关枪","price":30.0,"description":"这里有3个机关枪","tag":"short","type":"consumable",)"
    R"("content":[{"objectId":"10005","count":3}]},)"
    R"({"id":11,"name":"机关枪包","price":45.0,"description":"这里有5个机关枪","tag":"tall","type":"consumable",)"
    R"("content":[{"objectId":"10005","count":5}]},)"
    R"({"id":12,"name":"机关枪箱","price":85.0,"description":"这里有10个机关枪","tag":"grande","type":"consumable",)"
    R"("content":[{"objectId":"10005","count":10}]},)"
    R"({"id":13,"name":"瞄准线","price":10.0,"description":"这里有3个瞄准线","tag":"short","type":"consumable",)"
    R"("content":[{"objectId":"10001","count":3}]},)"
    R"({"id":14,"name":"瞄准线包","price":15.0,"description":"这里有5个瞄准线","tag":"tall","type":"consumable",)"
    R"("content":[{"objectId":"10001","count":5}]},)"
    R"({"id":15,"name":"瞄准线箱","price":25.0,"description":"这里有10个瞄准线","tag":"grande","type":"consumable",)"
    R"("content":[{"objectId":"10001","count":10}]},)"
    R"({"id":16,"name":"解锁关卡","price":60.0,"description":"解锁下一个主题","tag":"short","type":"immediate",)"
    R"("content":[{"objectId":"10006","count":1}]},)"
    R"({"id":17,"name":"小堆宝石","price":2.0,"description":"这里有20个宝石","tag":"short","type":"exchange",)"
    R"("content":[{"objectId":"10007","count":20}],"double":true},)"
    R"({"id":18,"name":"中堆宝石","price":4.0,"description":"这里有44个宝石","tag":"tall","type":"exchange",)"
    R"("content":[{"objectId":"10007","count":44}],"double":true},)"
    R"({"id":19,"name":"大堆宝石","price":6.0,"description":"这里有72个宝石","tag":"grande","type":"exchange",)"
    R"("content":[{"objectId":"10007","count":72}],"double":true},)"
    R"({"id":20,"name":"小袋宝石","price":8.0,"description":"这里有96个宝石","tag":"xgrande","type":"exchange",)"
    R"("content":[{"objectId":"10007","count":96}],"double":true},)"
    R"({"id":21,"name":"大包宝石","price":12.0,"description":"这里有156个宝石","tag":"xxgrande","type":"exchange",)"
    R"("content":[{"objectId":"10007","count":156}],"double":true},)"
    R"({"id":22,"name":"海量宝石","price":30.0,"description":"这里有420个宝石","tag":"xxxgrande","type":"exchange",)"
    R"("content":[{"objectId":"10007","count":420}],"double":true},)"
    R"({"id":23,"name":"一次复活","price":20.0,"description":"复活","tag":"short","type":"immediate",)"
    R"("content":[{"objectId":"10008","count":1}]},)"
    R"({"id":24,"name":"二次复活","price":20.0,"description":"复活","tag":"short","type":"immediate",)"
    R"("content":[{"objectId":"10009","count":1}]},)"
    R"({"id":25,"name":"三次复活","price":20.0,"description":"复活","tag":"short","type":"immediate",)"
    R"("content":[{"objectId":"10010","count":1}]},)"
    R"({"id":26,"name":"四次复活","price":40.0,"description":"复活","tag":"short","type":"immediate",)"
    R"("content":[{"objectId":"10011","count":1}]},)"
    R"({"id":27,"name":"五次复活","price":40.0,"description":"复活","tag":"short","type":"immediate",)"
    R"("content":[{"objectId":"10012","count":1}]},)"
    R"({"id":28,"name":"六次复活","price":80.0,"description":"复活","tag":"short","type":"immediate",)"
    R"("content":[{"objectId":"10013","count":1}]},)"
    R"({"id":29,"name":"回复体力","price":40.0,"description":"回复体力","tag":"short","type":"immediate",)"
    R"("content":[{"objectId":"100014","count":1}]},)"
    R"({"id":30,"name":"超值限购礼包","price":60.0,"description":"超值限购礼包","tag":"short","type":"heavy",)"
    R"("content":[{"objectId":"10001","count":10},{"objectId":"10003","count":10},{"objectId":"10005","count":10}]}]})";

}  // namespace

// The array has static storage, so the view stays valid for the whole run and nobody frees it.
// sizeof counts the closing zero byte, hence the 1 taken off: a text of 2 bytes has size 3 and
// gives a view of 2. The length is in bytes, not characters, which differ for the Chinese names.
// The adjacent literals join with nothing between them, so each piece must bring its own commas;
// only the last entry goes without one and closes the list and the outer object. An entry added
// after it needs that ending moved behind it.
std::string_view builtInCatalogueText() { return {kCatalogue, sizeof kCatalogue - 1}; }

}  // namespace zavro
