# Reads the brand of this build from the brand file, so the installed names (desktop entry, icon,
# AppStream id) follow the brand's applicationId exactly as the running program does. The brand is
# picked as start-up picks it: the build's own brand id, else the file's defaultBrand, else the
# first brand.
#
# Sets POS_BRAND_ID, POS_APPLICATION_ID, POS_DISPLAY_NAME, POS_TAGLINE, POS_WEBSITE_URL,
# POS_SUPPORT_EMAIL, POS_POWERED_BY and POS_LOGO (absolute path of the brand's logo).

set(POS_BUILD_BRAND "olvento" CACHE STRING "The brand id this build is made for")
set(_brand_file ${CMAKE_SOURCE_DIR}/assets/brands/brands.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_brand_file})
file(READ ${_brand_file} _brands_json)

function(_pos_brand_field index key out)
    string(JSON _value ERROR_VARIABLE _error GET "${_brands_json}" brands ${index} ${key})
    if(_error OR _value STREQUAL "null")
        set(_value "")
    endif()
    set(${out} "${_value}" PARENT_SCOPE)
endfunction()

string(JSON _brand_count ERROR_VARIABLE _error LENGTH "${_brands_json}" brands)
if(_error OR _brand_count EQUAL 0)
    message(FATAL_ERROR "${_brand_file} lists no brands")
endif()
string(JSON _default_brand ERROR_VARIABLE _error GET "${_brands_json}" defaultBrand)
if(_error)
    set(_default_brand "")
endif()

set(_own -1)
set(_fallback -1)
math(EXPR _last "${_brand_count} - 1")
foreach(_i RANGE ${_last})
    _pos_brand_field(${_i} id _id)
    if(_own EQUAL -1 AND _id STREQUAL POS_BUILD_BRAND)
        set(_own ${_i})
    endif()
    if(_fallback EQUAL -1 AND NOT _default_brand STREQUAL "" AND _id STREQUAL _default_brand)
        set(_fallback ${_i})
    endif()
endforeach()
if(NOT _own EQUAL -1)
    set(_brand ${_own})
elseif(NOT _fallback EQUAL -1)
    set(_brand ${_fallback})
else()
    set(_brand 0)
endif()

_pos_brand_field(${_brand} id POS_BRAND_ID)
_pos_brand_field(${_brand} applicationId POS_APPLICATION_ID)
_pos_brand_field(${_brand} displayName POS_DISPLAY_NAME)
_pos_brand_field(${_brand} tagline POS_TAGLINE)
_pos_brand_field(${_brand} websiteUrl POS_WEBSITE_URL)
_pos_brand_field(${_brand} supportEmail POS_SUPPORT_EMAIL)
_pos_brand_field(${_brand} poweredBy POS_POWERED_BY)
_pos_brand_field(${_brand} logoAsset _logo)
if(POS_DISPLAY_NAME STREQUAL "")
    set(POS_DISPLAY_NAME "${POS_BRAND_ID}")
endif()
# Desktop entries, icons and AppStream need a reverse-DNS id: without one there is nothing to
# install under.
if(NOT POS_APPLICATION_ID MATCHES "^[A-Za-z][A-Za-z0-9_-]*(\\.[A-Za-z0-9_-]+)+$")
    message(FATAL_ERROR "Brand '${POS_BRAND_ID}' needs a reverse-DNS applicationId, has '${POS_APPLICATION_ID}'")
endif()
if(_logo STREQUAL "" OR NOT EXISTS ${CMAKE_SOURCE_DIR}/${_logo} OR NOT _logo MATCHES "\\.svg$")
    message(FATAL_ERROR "Brand '${POS_BRAND_ID}' needs an SVG logoAsset for its icon, has '${_logo}'")
endif()
set(POS_LOGO ${CMAKE_SOURCE_DIR}/${_logo})
message(STATUS "Brand of this build: ${POS_BRAND_ID} (${POS_APPLICATION_ID})")
