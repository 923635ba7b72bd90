intrinsic class flash.filters.BitmapFilter
{
	function clone():flash.filters.BitmapFilter;
}
