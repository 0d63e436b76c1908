// filled in next
namespace tobrin {}
