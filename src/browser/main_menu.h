#pragma once

#include <array>
#include <string_view>

namespace zavelo::browser {

// The main menu as it stands on rows 1 to 16.
inline constexpr std::array<std::string_view, 16> kMainMenu = {
    "Special and delicious zavelos... make your selection from the menu",
    "below, then proceed to make up a mouth watering treat for you and",
    "your friends and family....",
    "------------------------------------------------------------------",
    " 1 .. Candy Cane Coffee Cake        2 .. Strawberry Pineapple Mold",
    " 3 .. Strawberry Shortcake          4 .. Pinwheels",
    " 5 .. Fluffy White Frosting         6 .. Pecan Pie",
    " 7 .. Miracle Whip Wreath           8 .. Cherry Cheese Pie",
    " 9 .. Pineapple Almond Bars        10 .. Applesauce Raisin Cookies",
    "11 .. Banana Corn Flake Cookies    12 .. Walnut Spice Kisses",
    "13 .. Watergate Salad              14 .. Fluffy Caramel Frosting",
    "15 .. Carrot Nut Cake              16 .. Pecan Yeast Rolls",
    "17 .. Pecan Chocolate Cookie       18 .. Cheesecake Cookies",
    "19 .. Apricot Cheesecake           20 .. Crown Jewel Cake",
    "------------------------------------------------------------------",
    "What would you like to make today? Or, type QUIT to exit program.",
};

// Row 17; line entry adds "? " and the reply is typed from column 20.
inline constexpr std::string_view kMenuPrompt = "Your Selection > ";

}  // namespace zavelo::browser
