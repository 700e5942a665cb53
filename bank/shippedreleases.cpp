// SPDX-License-Identifier: GPL-3.0-or-later
// What each earlier release shipped, made by tst_upgrade from the banks of
// tests/fixtures/shipped/ (tools/release/shipped-banks.sh): do not edit.
#include "shipped.h"

namespace bank {

const QList<ShippedRelease> &earlierReleases()
{
    static const QList<ShippedRelease> releases{
        {QStringLiteral("1.0-1"),
         {{
           QStringLiteral("a5f82eb8b7923033"), QStringLiteral("2c8bd41ab3dac1ab"), QStringLiteral("635d8a30f1ee90c4"), QStringLiteral("2b4a8fac81ce61f2"),
           QStringLiteral("281e08c1292d7b7f"), QStringLiteral("994aa8a462ff98bb"), QStringLiteral("aec1c81172a38a8f"), QStringLiteral("204192016826546c"),
           QStringLiteral("279691ba377ca3f9"), QStringLiteral("67bacf8d8e72bb0d"), QStringLiteral("edf00f605a685981"), QStringLiteral("5ce087a9a13a50d2"),
           QStringLiteral("af9e20ba8560be91"), QStringLiteral("decf2e5aa331b0bd"), QStringLiteral("fa65112fd1523cc5"), QStringLiteral("5aa17694e55cbafd"),
           QStringLiteral("95fad82afa64955b"), QStringLiteral("1634877287e0f905"), QStringLiteral("91c59b970d289822"), QStringLiteral("1774624c5fcb3794"),
           QStringLiteral("4116cba47e52079e"), QStringLiteral("8b5e3b03a4df0b37"), QStringLiteral("0835342d8ad35ecd"), QStringLiteral("0362d2184a3fa169"),
           QStringLiteral("2faa9169c99b190c"), QStringLiteral("10a0d92be289a530"), QStringLiteral("de8f4ec7d71bc34e"), QStringLiteral("ef89a1507de6808d"),
           QStringLiteral("ad7c8d6e51071483"), QStringLiteral("901a7ce83e0ef8d3"), QStringLiteral("f643df94ae1dc66f"), QStringLiteral("4abee0622bb38c5b"),
           QStringLiteral("00e8234574bdd2d2"), QStringLiteral("734828b9b6d15250"), QStringLiteral("585b608e2d83ebd1"), QStringLiteral("ca4a2747971dbc40"),
           QStringLiteral("7eb83828a16cd83e"), QStringLiteral("b67c8c09eefb6c19"), QStringLiteral("c28b1260299d9187"), QStringLiteral("55eec314f43dbc78"),
           QStringLiteral("5d9074d847af09fa"), QStringLiteral("7ae1106a02e3aa99"),},
          {
           QStringLiteral("5174ad7ed6a76647"), QStringLiteral("0eed4fee135c2e78"), QStringLiteral("a957fc11e67f3d32"), QStringLiteral("7a303c8081b42479"),
           QStringLiteral("4f22e6d8888a062e"), QStringLiteral("b151ac8ab149d133"), QStringLiteral("fb14eeb254659157"), QStringLiteral("9dbccfb399559ec6"),
           QStringLiteral("ff730d0df89fcf0d"), QStringLiteral("a076fa53379bcc4c"), QStringLiteral("383917a53042cf2e"), QStringLiteral("e67d88a4ee8b4087"),
           QStringLiteral("41b28ce317f0d974"), QStringLiteral("5e16fe1c1e0a0344"), QStringLiteral("681e8f9d660339fb"), QStringLiteral("7a15b5b3220be51d"),
           QStringLiteral("6442229586a5dc0f"), QStringLiteral("a68a2a1a48d08494"), QStringLiteral("d8c6a463a7c20b96"), QStringLiteral("471ae7aa92c59557"),
           QStringLiteral("e9a1af0138f83738"), QStringLiteral("c55e0232145bc052"), QStringLiteral("7f6be55ddc654bf8"), QStringLiteral("526963820d3b2d01"),
           QStringLiteral("fc81350b59cce00d"),},
          {
           QStringLiteral("3ef4633098705341"), QStringLiteral("3862185637cc7414"), QStringLiteral("ecdd155b35fb5525"), QStringLiteral("d0495c2dbe0d0fd7"),
           QStringLiteral("054b09f9795b2538"), QStringLiteral("cfb3773f25f52395"), QStringLiteral("3b4f5b82b8577dc7"), QStringLiteral("f4f138893d52a26a"),
           QStringLiteral("e08f227d3555005b"), QStringLiteral("589c36e734d2fae2"), QStringLiteral("d4b32072375ddfc2"), QStringLiteral("2ee61cb348323678"),
           QStringLiteral("82b196390cc247df"), QStringLiteral("b5a66da4c6816ca3"), QStringLiteral("8bec369cd1515ed9"),},
          {
           QStringLiteral("95185ee5835d30f2"), QStringLiteral("3fa4cc055c9b0537"), QStringLiteral("1963354f3030f182"), QStringLiteral("2eb463227000a8c3"),
           QStringLiteral("f1c0dd7fc3b335a7"), QStringLiteral("46f706adfb3ac166"), QStringLiteral("3059a233552583a3"), QStringLiteral("d690f0d53ea4a011"),
           QStringLiteral("a8aa66d9422dbdd0"), QStringLiteral("34be6c9eb47217a6"), QStringLiteral("89633222d224d64e"), QStringLiteral("49ab8b2a88e5a1f9"),
           QStringLiteral("d72fd8e1913a6a2e"), QStringLiteral("959fc180955e78ef"), QStringLiteral("1d85c745479bc2c0"), QStringLiteral("e01031864dbd2d52"),
           QStringLiteral("544b7226eee419d5"), QStringLiteral("a836d4330bb98104"), QStringLiteral("eedaaeafec8d0460"), QStringLiteral("c9159af658ebc146"),
           QStringLiteral("cfe5615763160e54"), QStringLiteral("178444983d0adafe"), QStringLiteral("684877becb7d6496"), QStringLiteral("04a0cd147828506d"),
           QStringLiteral("f872202f91afad31"), QStringLiteral("8a86dc5ced794c46"), QStringLiteral("34a10048aadf7661"), QStringLiteral("6e5553900b972e65"),
           QStringLiteral("bf39f3e7b77647ca"), QStringLiteral("6967b44c84ee1bf6"), QStringLiteral("dc66dcfb1a97eaff"), QStringLiteral("d3e652e63115ba0f"),},
          }},
        {QStringLiteral("1.0-1+17.12.2026"),
         {{
           QStringLiteral("a5f82eb8b7923033"), QStringLiteral("2c8bd41ab3dac1ab"), QStringLiteral("635d8a30f1ee90c4"), QStringLiteral("2b4a8fac81ce61f2"),
           QStringLiteral("281e08c1292d7b7f"), QStringLiteral("994aa8a462ff98bb"), QStringLiteral("aec1c81172a38a8f"), QStringLiteral("204192016826546c"),
           QStringLiteral("279691ba377ca3f9"), QStringLiteral("67bacf8d8e72bb0d"), QStringLiteral("edf00f605a685981"), QStringLiteral("5ce087a9a13a50d2"),
           QStringLiteral("af9e20ba8560be91"), QStringLiteral("decf2e5aa331b0bd"), QStringLiteral("fa65112fd1523cc5"), QStringLiteral("5aa17694e55cbafd"),
           QStringLiteral("95fad82afa64955b"), QStringLiteral("1634877287e0f905"), QStringLiteral("91c59b970d289822"), QStringLiteral("1774624c5fcb3794"),
           QStringLiteral("4116cba47e52079e"), QStringLiteral("8b5e3b03a4df0b37"), QStringLiteral("0835342d8ad35ecd"), QStringLiteral("0362d2184a3fa169"),
           QStringLiteral("2faa9169c99b190c"), QStringLiteral("10a0d92be289a530"), QStringLiteral("de8f4ec7d71bc34e"), QStringLiteral("ef89a1507de6808d"),
           QStringLiteral("ad7c8d6e51071483"), QStringLiteral("901a7ce83e0ef8d3"), QStringLiteral("f643df94ae1dc66f"), QStringLiteral("4abee0622bb38c5b"),
           QStringLiteral("00e8234574bdd2d2"), QStringLiteral("734828b9b6d15250"), QStringLiteral("585b608e2d83ebd1"), QStringLiteral("ca4a2747971dbc40"),
           QStringLiteral("7eb83828a16cd83e"), QStringLiteral("b67c8c09eefb6c19"), QStringLiteral("c28b1260299d9187"), QStringLiteral("55eec314f43dbc78"),
           QStringLiteral("5d9074d847af09fa"), QStringLiteral("7ae1106a02e3aa99"),},
          {
           QStringLiteral("5174ad7ed6a76647"), QStringLiteral("0eed4fee135c2e78"), QStringLiteral("a957fc11e67f3d32"), QStringLiteral("7a303c8081b42479"),
           QStringLiteral("4f22e6d8888a062e"), QStringLiteral("b151ac8ab149d133"), QStringLiteral("fb14eeb254659157"), QStringLiteral("9dbccfb399559ec6"),
           QStringLiteral("ff730d0df89fcf0d"), QStringLiteral("a076fa53379bcc4c"), QStringLiteral("383917a53042cf2e"), QStringLiteral("e67d88a4ee8b4087"),
           QStringLiteral("41b28ce317f0d974"), QStringLiteral("5e16fe1c1e0a0344"), QStringLiteral("681e8f9d660339fb"), QStringLiteral("7a15b5b3220be51d"),
           QStringLiteral("6442229586a5dc0f"), QStringLiteral("a68a2a1a48d08494"), QStringLiteral("d8c6a463a7c20b96"), QStringLiteral("471ae7aa92c59557"),
           QStringLiteral("e9a1af0138f83738"), QStringLiteral("c55e0232145bc052"), QStringLiteral("7f6be55ddc654bf8"), QStringLiteral("526963820d3b2d01"),
           QStringLiteral("fc81350b59cce00d"), QStringLiteral("750330665348d8ba"), QStringLiteral("e892ac5df680ccaf"), QStringLiteral("9d6da39533b92392"),
           QStringLiteral("3b7ea76cda0b00fb"), QStringLiteral("44681dc0ace9b736"), QStringLiteral("3731db89f9273b69"), QStringLiteral("0412ff1185609ef1"),
           QStringLiteral("b6e3f03ec8678f37"), QStringLiteral("596ab3f6d04a5341"), QStringLiteral("371d96d5f905c47b"), QStringLiteral("6c8d94ecb6a1771c"),
           QStringLiteral("c20da01bb8eda625"), QStringLiteral("e840bb2e2fd733db"), QStringLiteral("4a5b876408387228"), QStringLiteral("45afb1a9e0e76d6c"),
           QStringLiteral("00775f35c9cc24a8"), QStringLiteral("106e3749005623c6"), QStringLiteral("9e9ebcd379ff7cb1"), QStringLiteral("fcfc2b174e3345ad"),
           QStringLiteral("56e980a67ce7412e"), QStringLiteral("805afeb621dfc2a7"), QStringLiteral("bf13529a60054c34"), QStringLiteral("5513235d88db3433"),
           QStringLiteral("88789f10f4e4941a"), QStringLiteral("e7934eaae6a1f5d9"), QStringLiteral("e65380ba13a2329c"), QStringLiteral("e679e39091167e06"),
           QStringLiteral("84bb8b2eaba7b50a"), QStringLiteral("94800fed6a179bdc"), QStringLiteral("cee5d63dcc6e0826"),},
          {
           QStringLiteral("3ef4633098705341"), QStringLiteral("3862185637cc7414"), QStringLiteral("ecdd155b35fb5525"), QStringLiteral("d0495c2dbe0d0fd7"),
           QStringLiteral("054b09f9795b2538"), QStringLiteral("cfb3773f25f52395"), QStringLiteral("3b4f5b82b8577dc7"), QStringLiteral("f4f138893d52a26a"),
           QStringLiteral("e08f227d3555005b"), QStringLiteral("589c36e734d2fae2"), QStringLiteral("d4b32072375ddfc2"), QStringLiteral("2ee61cb348323678"),
           QStringLiteral("82b196390cc247df"), QStringLiteral("b5a66da4c6816ca3"), QStringLiteral("8bec369cd1515ed9"), QStringLiteral("b1bdb0f167d8de6f"),
           QStringLiteral("22fdc51171631e39"), QStringLiteral("4191737dc1ed1406"), QStringLiteral("8eca271a3a8975d7"), QStringLiteral("6d093abbb86019b0"),
           QStringLiteral("b576f7f4966c849f"), QStringLiteral("2c293ffe60f31fc6"), QStringLiteral("3cda28525de95872"), QStringLiteral("9f3d6ada1ff392f5"),
           QStringLiteral("254122983c0d992e"), QStringLiteral("6100e887ffa97eab"), QStringLiteral("b4e0e88ee0b630a1"), QStringLiteral("39f6dc5e5e52add0"),
           QStringLiteral("da298ce77c2183d3"), QStringLiteral("74ce49b2318ae2df"),},
          {
           QStringLiteral("95185ee5835d30f2"), QStringLiteral("3fa4cc055c9b0537"), QStringLiteral("1963354f3030f182"), QStringLiteral("2eb463227000a8c3"),
           QStringLiteral("f1c0dd7fc3b335a7"), QStringLiteral("46f706adfb3ac166"), QStringLiteral("3059a233552583a3"), QStringLiteral("d690f0d53ea4a011"),
           QStringLiteral("a8aa66d9422dbdd0"), QStringLiteral("34be6c9eb47217a6"), QStringLiteral("89633222d224d64e"), QStringLiteral("49ab8b2a88e5a1f9"),
           QStringLiteral("d72fd8e1913a6a2e"), QStringLiteral("959fc180955e78ef"), QStringLiteral("1d85c745479bc2c0"), QStringLiteral("e01031864dbd2d52"),
           QStringLiteral("544b7226eee419d5"), QStringLiteral("a836d4330bb98104"), QStringLiteral("eedaaeafec8d0460"), QStringLiteral("c9159af658ebc146"),
           QStringLiteral("cfe5615763160e54"), QStringLiteral("178444983d0adafe"), QStringLiteral("684877becb7d6496"), QStringLiteral("04a0cd147828506d"),
           QStringLiteral("f872202f91afad31"), QStringLiteral("8a86dc5ced794c46"), QStringLiteral("34a10048aadf7661"), QStringLiteral("6e5553900b972e65"),
           QStringLiteral("bf39f3e7b77647ca"), QStringLiteral("6967b44c84ee1bf6"), QStringLiteral("dc66dcfb1a97eaff"), QStringLiteral("d3e652e63115ba0f"),
           QStringLiteral("4013863177dcc311"), QStringLiteral("f22e4cffab6ac8e1"), QStringLiteral("9847637f0e8d177c"), QStringLiteral("3978461bd846c6d6"),
           QStringLiteral("3a42fa9fa0de6a62"), QStringLiteral("78536919fe17c310"), QStringLiteral("9c149695a297d807"), QStringLiteral("9d718f0dedc5dd3c"),
           QStringLiteral("0b6a87987726a2c5"), QStringLiteral("808a213ddc4b8142"),},
          }},
    };
    return releases;
}

} // namespace bank
